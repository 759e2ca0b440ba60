#pragma once

#include <string>

namespace egadrv::tool {

// What the tool does when a signal ends it. SIGHUP, SIGINT, SIGTERM and
// SIGPIPE remove every file it was making (the temporaries an output is
// written to before its rename) and then end the tool by the same signal,
// as a shell pipeline expects (status 128 + n; nothing is printed, for
// SIGPIPE as for the others). SIGXFSZ is ignored: a write past the file
// size limit then fails with EFBIG and is reported and cleaned up like any
// failed write. Called once, by main.
void install_signal_cleanup();

// Registers a file to remove should a signal end the tool, for as long as
// the object lives (register before the file is made, so that no moment is
// left uncovered).
class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(std::string path);
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  std::string path_;
  int slot_;
};

// While one lives, those signals are only recorded: the code inside stops
// at its next look at signal_caught() and unwinds, undoing what only it
// knows of (DOSBox's run ends its process group and removes its folder).
// When the object goes, a signal recorded ends the tool: make it before
// what is to be undone, so that it goes after.
class SignalsDeferred {
 public:
  SignalsDeferred();
  ~SignalsDeferred();
  SignalsDeferred(const SignalsDeferred&) = delete;
  SignalsDeferred& operator=(const SignalsDeferred&) = delete;
};

// The signal recorded while deferred, or 0.
int signal_caught();

// Removes the registered files and ends the process by `signal`.
[[noreturn]] void end_by_signal(int signal);

}  // namespace egadrv::tool
