// dateisuche-cli: the directory reader without a window.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "platform/core/PrivateMemory.h"

int main(int argc, char** argv) {
  platform::KeepMemoryPrivate();
  // A reader that goes away (a closed pipe) ends the run with status 2 through EPIPE, the same
  // whether or not the caller left SIGPIPE ignored, instead of killing the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  CliParseResult parsed = ParseCliOptions(args);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "dateisuche-cli: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(CliUsage(), stdout);
    return 0;
  }
  return RunCli(parsed.options, stdout, stderr);
}
