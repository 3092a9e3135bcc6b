#pragma once
// What the answer worker made of a response's body before the response reached its
// callback (a parsed text, a decoded picture). The body travels to the worker and comes
// back in `body`, so the response is whole again when it is delivered.

#include <functional>
#include <memory>
#include <vector>

struct FPreparedAnswer {
    virtual ~FPreparedAnswer() = default;
    std::vector<char> body;
};

// Runs on the answer worker with the body it owns; must not touch engine objects.
using FAnswerPreparer = std::function<std::shared_ptr<FPreparedAnswer>(std::vector<char> body)>;
