/*
 * Listens to nothing, so Changed() is never emitted by this implementation.
 */
#include "ClockChanges.h"

namespace vov {

struct ClockChanges::Sources {};

ClockChanges::ClockChanges(QObject* parent) : QObject(parent), Listening(std::make_unique<Sources>()) {}

ClockChanges::~ClockChanges() = default;

}  // namespace vov
