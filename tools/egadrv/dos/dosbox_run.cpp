#include "egadrv/dos/dosbox_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include "egadrv/dos/dos_host_program.h"
#include "egadrv/file_input.h"
#include "egadrv/output/signal_cleanup.h"
#include "egadrv/tool_error.h"

extern char** environ;

namespace egadrv::tool {
namespace {

namespace fs = std::filesystem;

// One run takes about a second; this bounds a driver that never returns.
constexpr int kTimeoutSeconds = 60;

// An EGA PC with 640 KiB of DOS memory and nothing else: no sound, MIDI,
// joystick or serial ports, no XMS, EMS or upper memory, so that DOS's
// memory is laid out the same on every run. The autoexec runs the host and
// ends DOSBox, which otherwise waits for input.
std::string dosbox_conf(const fs::path& dir, std::string_view command) {
  return "[sdl]\noutput=surface\n"
         "[dosbox]\nmachine=ega\nmemsize=4\n"
         "[cpu]\ncore=auto\ncputype=auto\ncycles=max\n"
         "[mixer]\nnosound=true\n"
         "[sblaster]\nsbtype=none\n[gus]\ngus=false\n"
         "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
         "[midi]\nmpu401=none\nmididevice=none\n"
         "[joystick]\njoysticktype=none\n"
         "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
         "[dos]\nxms=false\nems=false\numb=false\n"
         "[autoexec]\n"
         "mount c \"" +
         dir.string() +
         "\"\n"
         "c:\n" +
         std::string(command) +
         "\n"
         "exit\n";
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw ToolError::cannot_write(path.string(), std::strerror(errno));
}

std::string read_back(const fs::path& path) {
  std::string bytes;
  read_file(path.string(), 64u << 20, bytes);  // a missing file reads as empty
  return bytes;
}

// A temporary directory of our own, removed when it goes out of scope.
class RunDirectory {
 public:
  RunDirectory() {
    std::string pattern = (fs::temp_directory_path() / "egadrv-dosbox-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw ToolError::in_file("dosbox",
                               std::string("cannot make a run directory: ") + std::strerror(errno));
    path_ = pattern;
  }
  ~RunDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs DOSBox on the run directory's configuration and waits for it, with
// the dummy video and audio drivers (without them it draws on the terminal)
// and HOME in the run directory (it writes its own files there).
void run_dosbox(const fs::path& dir) {
  const std::string program = dosbox_program();
  const std::string conf = (dir / "dosbox.conf").string();
  std::vector<std::string> argv_text = {program, "-conf", conf, "-noconsole", "-exit"};
  std::vector<char*> argv;
  for (std::string& a : argv_text)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("HOME=") || entry.starts_with("SDL_VIDEODRIVER=") ||
        entry.starts_with("SDL_AUDIODRIVER="))
      continue;
    env_text.emplace_back(entry);
  }
  env_text.push_back("HOME=" + dir.string());
  env_text.push_back("SDL_VIDEODRIVER=dummy");
  env_text.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (std::string& e : env_text)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string log = (dir / "dosbox.log").string();
  // DOSBox runs in a process group of its own, which is ended as a whole:
  // a wrapper script's children go with it, and a Ctrl-C at the terminal
  // reaches only the tool, which then ends the group itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0)
    throw ToolError::in_file("dosbox", "cannot run '" + program + "': " + std::strerror(spawned));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
  // The group is ended before DOSBox is reaped, while its process group ID
  // cannot yet be anyone else's.
  int wait_status = 0;
  const auto end_group = [&] {
    kill(-pid, SIGKILL);
    waitpid(pid, &wait_status, 0);
  };
  const auto exited = [&] {
    siginfo_t info = {};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
  };
  while (!exited()) {
    if (signal_caught() != 0) {
      end_group();
      // Unwinds through the run folder's removal to the end by the signal.
      throw ToolError::in_file("dosbox", "ended by a signal");
    }
    if (std::chrono::steady_clock::now() > deadline) {
      end_group();
      throw ToolError::in_file(
          "dosbox", "DOSBox did not finish within " + std::to_string(kTimeoutSeconds) + " s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // What DOSBox's own children left running ends with it.
  end_group();
}

}  // namespace

std::string dosbox_program() {
  const char* chosen = std::getenv("EGADRV_DOSBOX");
  return chosen != nullptr && *chosen != '\0' ? chosen : "dosbox";
}

bool dosbox_available() {
  const std::string program = dosbox_program();
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const std::string dir(dirs.substr(0, colon));
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return false;
}

DosboxRun run_in_dosbox(const CallList& list, std::string_view image) {
  // A signal while the run is set up or runs is taken once DOSBox's group
  // has ended and the run folder is gone.
  const SignalsDeferred deferred;
  const RunDirectory dir;
  write_file(dir.path() / "DRIVER.DRV", image);
  write_file(dir.path() / "DOSHOST.COM", dos_host_program());
  write_file(dir.path() / "CALLS.BIN", serialize_call_list(list));
  write_file(dir.path() / "dosbox.conf", dosbox_conf(dir.path(), "DOSHOST.COM > CONSOLE.TXT"));
  run_dosbox(dir.path());

  DosboxRun run;
  run.status_line = read_back(dir.path() / "STATUS.TXT");
  while (!run.status_line.empty() &&
         (run.status_line.back() == '\n' || run.status_line.back() == '\r'))
    run.status_line.pop_back();
  if (run.status_line.empty())
    throw ToolError::in_file("dosbox", "the DOS host program did not finish (no STATUS.TXT)");
  run.status = run.status_line[0] - '0';
  try {
    run.results = parse_results(read_back(dir.path() / "RESULTS.BIN"));
  } catch (const std::runtime_error& e) {
    throw ToolError::in_file("dosbox",
                             "the DOS host program stopped: " +
                                 (run.status == 2 ? run.status_line.substr(2) : e.what()));
  }
  run.loaded = read_back(dir.path() / "LOADED.BIN");
  run.planes = read_back(dir.path() / "PLANES.BIN");
  run.console = read_back(dir.path() / "CONSOLE.TXT");
  return run;
}

std::map<std::string, std::string> run_program_in_dosbox(std::span<const DosFile> files,
                                                         std::string_view command,
                                                         std::span<const std::string> outputs) {
  const RunDirectory dir;
  for (const DosFile& f : files)
    write_file(dir.path() / f.name, f.bytes);
  write_file(dir.path() / "dosbox.conf", dosbox_conf(dir.path(), command));
  run_dosbox(dir.path());
  std::map<std::string, std::string> read;
  for (const std::string& name : outputs)
    read[name] = read_back(dir.path() / name);
  return read;
}

}  // namespace egadrv::tool
