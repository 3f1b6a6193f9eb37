// How a catalogue operation ended. Error policy of the catalogue: no function of this
// library throws across to the windows. Each operation either returns its value (reads
// give "" and 0 for what is missing) or a Status whose message is the Russian text a
// window shows; failures inside (the database engine, files, memory) are turned into such
// messages at this boundary, and what was written before the failure stays written.
#pragma once

#include <string>
#include <utility>

namespace cardan::catalogue {

class [[nodiscard]] Status {
  public:
    static Status done() { return Status(); }
    static Status failed(std::string message) { return Status(std::move(message)); }

    bool ok() const { return !failed_; }
    const std::string& message() const { return message_; }

  private:
    Status() = default;
    explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}

    bool failed_ = false;
    std::string message_;
};

} // namespace cardan::catalogue
