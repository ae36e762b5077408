// dateisuche-cli: the directory reader without a window.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/CliRun.h"

int main(int argc, char** argv) {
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
