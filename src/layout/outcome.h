// How an action of the core ended. Core functions do not throw across to the windows: they
// return what the window must show. A result that also carries a value derives from Outcome,
// so the window reports it as it reports any other.
#pragma once

#include <string>
#include <utility>

namespace cardan {

struct [[nodiscard]] Outcome {
    enum class Kind {
        Done,    // ran to the end
        Stopped, // validation stop: nothing changed; show `message` in the window's box
        Failed,  // a model or file could not be read or written: the action ended there; show
                 // `message` as an error
    };
    Kind kind = Kind::Done;
    std::string message;

    static Outcome done() { return {}; }
    static Outcome stopped(std::string text) { return {Kind::Stopped, std::move(text)}; }
    static Outcome failed(std::string text) { return {Kind::Failed, std::move(text)}; }
    bool isDone() const { return kind == Kind::Done; }
    bool isStopped() const { return kind == Kind::Stopped; }
    bool isFailed() const { return kind == Kind::Failed; }
};

} // namespace cardan
