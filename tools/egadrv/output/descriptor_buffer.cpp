/*
 * Buffers stream output for a descriptor and remembers the first write error, after which further
 * writes fail. Text gathers until the buffer is full or flushed; a block larger than the room left
 * drains the buffer first and is then written directly, which keeps the order. Separately, closed
 * standard descriptors are filled with /dev/null.
 */
#include "egadrv/output/descriptor_buffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace egadrv::tool {

bool DescriptorBuffer::write_out(const char* bytes, size_t count) {
  if (error_ != 0) return false;
  while (count > 0) {
    const ssize_t n = ::write(fd_, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as an error, as retrying it could loop forever.
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      return false;
    }
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool DescriptorBuffer::drain() {
  const bool ok = write_out(pbase(), static_cast<size_t>(pptr() - pbase()));
  setp(buffer_, buffer_ + sizeof buffer_);
  return ok;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DescriptorBuffer::sync() {
  return drain() ? 0 : -1;
}

std::streamsize DescriptorBuffer::xsputn(const char* bytes, std::streamsize count) {
  const auto room = static_cast<std::streamsize>(epptr() - pptr());
  if (count <= room) {
    traits_type::copy(pptr(), bytes, static_cast<size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  if (!drain() || !write_out(bytes, static_cast<size_t>(count))) return 0;
  return count;
}

void hold_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Opened for the opposite direction, so ordinary use of the descriptor still fails while its
    // number stays taken.
    const int held = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

}  // namespace egadrv::tool
