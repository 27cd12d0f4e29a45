// The game executable: `sandtown --help` lists the options.
#include <iostream>

#include "apps/sandtown/Application.h"
#include "apps/sandtown/Options.h"

// Exits with 2 when the options don't parse and 0 after printing the help or the version;
// otherwise Run's result is the exit code. With both flags set, help wins.
int main(int argc, char** argv) {
  sandtown::Options options;
  std::string error;
  if (!sandtown::ParseOptions(argc, argv, options, error)) {
    std::cerr << "sandtown: " << error << '\n';
    return 2;
  }
  if (options.help) {
    std::cout << sandtown::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "sandtown " << SANDTOWN_VERSION << '\n';
    return 0;
  }
  sandtown::Application app(std::move(options));
  return app.Run();
}
