#pragma once
// Runs the built vaastu-cli and collects its stdout, stderr and exit status.
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/test_paths.h"

namespace vaastu::testing_cli {

using CliRun = vaastu::testproc::ProcessRun;
using vaastu::testproc::readFile;

inline CliRun runCli(const std::vector<std::string>& args) {
  return vaastu::testproc::runProcess(vaastu::test::binDir() + "/vaastu-cli", args);
}

}  // namespace vaastu::testing_cli
