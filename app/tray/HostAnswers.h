#pragma once

#include <QObject>

#include "TrayChoice.h"

namespace vov {

// What the session bus's StatusNotifier watcher says of its hosts, as it changes.
class HostAnswers : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual HostAnswer Answer() const = 0;

signals:
    void Changed();
};

}  // namespace vov
