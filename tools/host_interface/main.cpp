// Writes the generated host interface:
//   egadrv_host_interface_gen REFERENCE GUIDE NASM_INCLUDE
#include <cstdio>
#include <fstream>
#include <string>

#include "host_interface/host_guide.h"
#include "host_interface/host_interface.h"

namespace {

bool write(const char* path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  // Closing flushes the buffered text, so the test below also catches a late write error; a failed
  // open leaves the stream failed as well.
  file.close();
  if (file) return true;
  std::fprintf(stderr, "%s: cannot write\n", path);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: egadrv_host_interface_gen REFERENCE GUIDE NASM_INCLUDE\n", stderr);
    return 2;
  }
  // Stops at the first failure: files already written stay, and later ones are not touched.
  const bool ok = write(argv[1], egadrv::host_interface::markdown()) &&
                  write(argv[2], egadrv::host_interface::host_guide()) &&
                  write(argv[3], egadrv::host_interface::nasm_include());
  return ok ? 0 : 1;
}
