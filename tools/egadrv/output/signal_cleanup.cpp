#include "egadrv/output/signal_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace egadrv::tool {
namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM, SIGPIPE};

// The files to remove, as the handler reads them: slots changed only with
// the ending signals blocked. The tool makes at most one temporary per
// output, and it has five outputs.
constexpr int kSlots = 16;
const char* volatile registered[kSlots] = {};

volatile sig_atomic_t deferred = 0;
volatile sig_atomic_t caught = 0;

// Blocks the ending signals for as long as it lives.
class Blocked {
 public:
  Blocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEndingSignals)
      sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~Blocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  Blocked(const Blocked&) = delete;
  Blocked& operator=(const Blocked&) = delete;

 private:
  sigset_t old_;
};

void remove_registered() {
  for (int i = 0; i < kSlots; ++i)
    if (const char* path = registered[i]) ::unlink(path);
}

void on_ending_signal(int signal) {
  if (deferred) {
    if (caught == 0) caught = signal;
    return;
  }
  end_by_signal(signal);
}

}  // namespace

void install_signal_cleanup() {
  ::signal(SIGXFSZ, SIG_IGN);
  struct sigaction action = {};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  for (int s : kEndingSignals)
    sigaddset(&action.sa_mask, s);
  for (int s : kEndingSignals) {
    struct sigaction before;
    // A signal ignored when the tool started (nohup, a shell's background
    // job) stays ignored.
    if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

void end_by_signal(int signal) {
  remove_registered();
  // Only async-signal-safe calls: this also runs inside the handler.
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

RemovedOnSignal::RemovedOnSignal(std::string path) : path_(std::move(path)), slot_(-1) {
  const Blocked blocked;
  for (int i = 0; i < kSlots && slot_ < 0; ++i)
    if (registered[i] == nullptr) slot_ = i;
  if (slot_ < 0) throw std::logic_error("more temporary files than the signal cleanup holds");
  registered[slot_] = path_.c_str();
}

RemovedOnSignal::~RemovedOnSignal() {
  const Blocked blocked;
  registered[slot_] = nullptr;
}

SignalsDeferred::SignalsDeferred() {
  deferred = 1;
}

SignalsDeferred::~SignalsDeferred() {
  deferred = 0;
  if (caught != 0) end_by_signal(caught);
}

int signal_caught() {
  return caught;
}

}  // namespace egadrv::tool
