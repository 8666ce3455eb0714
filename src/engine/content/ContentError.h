#pragma once
// One problem found in content, located by file, object path and field.
#include <string>

#include "engine/validate/TextEscape.h"

struct ContentError {
    std::string file;
    std::string object;
    std::string field;
    std::string message;

    // Names and values come from the file itself: control characters in them are shown escaped.
    std::string Text() const {
        std::string text = EscapeControl(file);
        if (!object.empty()) text += ": " + EscapeControl(object);
        if (!field.empty()) text += ": " + EscapeControl(field);
        return text + ": " + EscapeControl(message, 2048);
    }
};
