#pragma once
// Test harness for the engine's resources and services.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Testing.h"

namespace eng {

class Node;

namespace testing {

// resetCore(), then: texture and sprite-frame caches emptied (the texture
// worker stopped and its undelivered callbacks dropped), file utilities back
// to their defaults (search paths, writable path, resource root), the user
// defaults instance dropped (re-read from disk on next use), the audio
// engine's state and recorded calls cleared, layout member names forgotten.
void reset();

// The audio engine's recorded calls.
std::vector<AudioCall> audioCalls();
void clearAudioCalls();

// First node, depth first, that a layout read bound under the member name
// (root included; null root: the running scene).
Node* findByMemberName(Node* root, const std::string& name);

// Taps the centre of the node bound under the member name (tapNode's
// rules); fails when no node has that name.
TapResult tapMember(const std::string& name, Node* root = nullptr);

// The other direction of a layout check (the reader already logs a layout
// name that the class does not bind): every member and menu handler that
// the root's class binds (its BIND_MEMBER / BIND_MENU_HANDLER lines) must be
// in the tree read, unless named in optional. One line per one missing.
std::vector<std::string> missingBindings(Node* root, const std::vector<std::string>& optional = {});

// Runs frames without moving the clock until every asynchronous picture
// load has been delivered, for at most maxSeconds of real time. False
// (logged) when loads are still pending then.
bool pumpPictureLoads(double maxSeconds = 5.0);

// A valid PNG (RGBA, 8 bits, stored deflate) of the given size.
std::string makePng(uint32_t width, uint32_t height);
// Writes makePng to a file, creating its folders. True on success.
bool writePng(const std::string& path, uint32_t width, uint32_t height);
// Writes a text file, creating its folders. True on success.
bool writeFile(const std::string& path, const std::string& data);

}  // namespace testing
}  // namespace eng
