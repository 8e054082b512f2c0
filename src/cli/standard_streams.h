// The real standard output and standard error for the command line.
#pragma once

#include "cli/cli_context.h"

namespace vnt::cli {

class HandleStream final : public TextStream {
 public:
  explicit HandleStream(int handle) : handle_(handle) {}
  void write(std::string_view bytes) override;
  bool isTerminal() const override;
  int columns() const override;

 private:
  int handle_;
};

}  // namespace vnt::cli
