/*
 * Turns Windows' resume and time-change messages into Changed(), through the handler that the
 * constructor hands to TopLevelMessages.
 */
#include "ClockChanges.h"

#include "TopLevelMessages.h"

namespace vov {

struct ClockChanges::Sources {
    explicit Sources(TopLevelMessages::Handler handler) : Messages(std::move(handler)) {}
    TopLevelMessages Messages;
};

ClockChanges::ClockChanges(QObject* parent)
    : QObject(parent), Listening(std::make_unique<Sources>([this](UINT message, WPARAM wParam, LPARAM) {
          // One resume can bring both codes, so Changed() may be emitted twice for it.
          const bool resumed =
              message == WM_POWERBROADCAST && (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND);
          if (resumed || message == WM_TIMECHANGE)
              emit Changed();
      }))
{
}

ClockChanges::~ClockChanges() = default;

}  // namespace vov
