#include "TaskbarTheme.h"

namespace vov {

TaskbarTheme CurrentTaskbarTheme()
{
    return TaskbarTheme::Unknown;  // a program cannot know the panel's colour
}

struct TaskbarThemeWatch::Listener {};

TaskbarThemeWatch::TaskbarThemeWatch(QObject* parent)
    : QObject(parent), Listening(std::make_unique<Listener>())
{
}

TaskbarThemeWatch::~TaskbarThemeWatch() = default;

}  // namespace vov
