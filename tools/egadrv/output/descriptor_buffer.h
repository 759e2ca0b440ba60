#pragma once

#include <streambuf>
#include <string>

namespace egadrv::tool {

// A stream buffer that writes to a file descriptor (the tool's standard
// output) and keeps the reason its first failed write failed: an ostream
// keeps only its bad bit, and once it is bad it makes no more system calls,
// so errno no longer tells why.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
  ~DescriptorBuffer() override { sync(); }
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  // The errno of the first failed write, or 0.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;

 private:
  bool drain();
  bool write_out(const char* bytes, size_t count);

  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Standard input, output or error closed when the tool starts is held by a
// descriptor of /dev/null opened the other way round (read-only for an
// output): its writes fail with EBADF, as they would have, and no file the
// tool opens can take its number and receive what was meant for it.
void hold_standard_descriptors();

}  // namespace egadrv::tool
