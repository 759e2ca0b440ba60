#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "egadrv/command/cli.h"
#include "egadrv/output/descriptor_buffer.h"
#include "egadrv/output/signal_cleanup.h"

int main(int argc, char** argv) {
  // run_cli reports every error itself; this catch is for what reporting
  // one may throw in turn (copying the arguments or writing the message
  // when memory runs out), so that the tool never ends in an abort.
  egadrv::tool::hold_standard_descriptors();
  egadrv::tool::install_signal_cleanup();
  try {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    egadrv::tool::DescriptorBuffer standard_output(1);
    std::ostream out(&standard_output);
    return egadrv::tool::run_cli(args, out, std::cerr);
  } catch (...) {
    std::fputs("egadrv: internal error\n", stderr);
    return egadrv::tool::kExitError;
  }
}
