#pragma once

#include <memory>
#include <string>

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "StationRendezvous.h"

#ifdef Q_OS_WIN
#include "PipeRendezvous.h"
#else
#include "SocketRendezvous.h"
#endif
#ifdef VOV_TEST_SESSION_BUS
#include "PrivateSessionBus.h"

#include "BusRendezvous.h"
#endif

// The ways the VOVs of a folder meet on this system, each making one program's view of a
// station. Two views never share a connection, as two programs would not.

#ifdef Q_OS_WIN
struct PipeKind {
    std::unique_ptr<vov::StationRendezvous> Make(int /*program*/, const QString& key)
    {
        return std::make_unique<vov::PipeRendezvous>(key);
    }
};
#else
struct SocketKind {
    std::unique_ptr<vov::StationRendezvous> Make(int /*program*/, const QString& key)
    {
        return std::make_unique<vov::SocketRendezvous>(Runtime.path(), key);
    }
    QTemporaryDir Runtime;
};
#endif

#ifdef VOV_TEST_SESSION_BUS
struct BusKind {
    std::unique_ptr<vov::StationRendezvous> Make(int program, const QString& key)
    {
        return std::make_unique<vov::BusRendezvous>(Bus.Connect(program), key);
    }
    PrivateSessionBus Bus;
};
#endif

#if defined(Q_OS_WIN)
using RendezvousKinds = ::testing::Types<PipeKind>;
#elif defined(VOV_TEST_SESSION_BUS)
using RendezvousKinds = ::testing::Types<BusKind, SocketKind>;
#else
using RendezvousKinds = ::testing::Types<SocketKind>;
#endif

struct RendezvousKindNames {
    template <typename Kind>
    static std::string GetName(int)
    {
#ifdef Q_OS_WIN
        if (std::is_same_v<Kind, PipeKind>)
            return "Pipe";
#else
        if (std::is_same_v<Kind, SocketKind>)
            return "Socket";
#endif
        return "SessionBus";
    }
};
