#pragma once

#include <string>

namespace vov {

class VovApplication;

// The first-start prompt: caption "Configuration", one empty edit field, OK and Cancel,
// centred on the screen. Returns the text typed on OK, the empty text otherwise.
// It blocks no other window, so the tray icon stays live while it is open, and the
// application's terminate request ("Quitter") closes it as if cancelled.
std::string AskStationId(VovApplication& app);

}  // namespace vov
