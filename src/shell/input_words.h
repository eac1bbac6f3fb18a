#pragma once
// Words that name the player's gesture in texts. "{tap}" and "{Tap}" in a text become the word
// for a press of the pointer in use, "tap" on a touch screen and "click" with a mouse (terms
// "GestureTap" and "GestureClick"), so that a lesson speaks of the finger or the mouse the
// player holds.
#include <string>

namespace fb {

// Whether the mouse is the pointer in use: the device that moved last; before any has moved,
// the touch screen when there is one and no mouse has been seen, else the mouse.
bool MouseInUse();

// The text with its gesture words filled in for the pointer in use.
std::string WithInputWords(std::string text);

}  // namespace fb
