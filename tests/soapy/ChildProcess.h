#pragma once
// A program the test starts and ends itself (the server, a front panel that
// runs until something happens to it), with its output in files.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace soapy_test {

class ChildProcess {
public:
  // Starts `program` with the arguments and the environment's variables
  // ("NAME=value") added; standard output and error go to `outputs`.out
  // and .err.
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& outputs,
               const std::vector<std::string>& environment = {})
      : FOut(outputs + ".out"), FErr(outputs + ".err") {
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    FPid = fork();
    if (FPid == 0) {
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(FOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(FErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0) _exit(127);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~ChildProcess() { Stop(SIGKILL); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return FPid > 0; }
  const std::string& OutPath() const { return FOut; }
  const std::string& ErrPath() const { return FErr; }

  // Waits up to `seconds` for the program to end by itself: its exit status,
  // or -1 when it did not end (or ended by a signal).
  int Wait(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (FPid > 0) {
      int raw = 0;
      const pid_t done = waitpid(FPid, &raw, WNOHANG);
      if (done == FPid) {
        FPid = -1;
        FStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        break;
      }
      if (std::chrono::steady_clock::now() > until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return FStatus;
  }
  // Sends `signal` and waits for the end (a KILL after 10 s without one).
  void Stop(int signal = SIGTERM) {
    if (FPid <= 0) return;
    kill(FPid, signal);
    if (Wait(10) == -1 && FPid > 0) {
      kill(FPid, SIGKILL);
      Wait(10);
    }
  }

private:
  std::string FOut, FErr;
  pid_t FPid = -1;
  int FStatus = -1;
};

}  // namespace soapy_test
