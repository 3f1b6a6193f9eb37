// How a calculation handler ended. Core functions do not throw across to the windows:
// they return what the window must show.
#pragma once

#include <string>
#include <utility>

namespace cardan {

struct Outcome {
    enum class Kind {
        Done,    // ran to the end
        Stopped, // validation stop: nothing changed; show `message` in the window's box
        Failed,  // a model could not be loaded: the run ended there; show `message` as an error
    };
    Kind kind = Kind::Done;
    std::string message;

    static Outcome done() { return {}; }
    static Outcome stopped(std::string text) { return {Kind::Stopped, std::move(text)}; }
    static Outcome failed(std::string text) { return {Kind::Failed, std::move(text)}; }
    bool isDone() const { return kind == Kind::Done; }
};

} // namespace cardan
