#pragma once

#include <QString>
#include <array>
#include <cstdint>

// The record that describes the notification-area icon: the window, an identifier, the
// callback message, the icon and the tip, in the 88-byte layout of the classic desktop call.
struct NotifyIconData {
    static constexpr std::uint32_t RecordSize = 88;
    static constexpr std::uint32_t FlagMessage = 1, FlagIcon = 2, FlagTip = 4;
    static constexpr std::uint32_t MouseMoveMessage = 512;
    static constexpr int TipLength = 64;

    std::uint32_t cbSize = 0;
    std::uint32_t hWnd = 0;
    std::uint32_t uId = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    std::uint32_t hIcon = 0;
    std::array<char, TipLength> szTip{};

    // The tip as shown: the text up to its first NUL.
    QString tipText() const;

    bool operator==(const NotifyIconData&) const = default;
};

static_assert(sizeof(NotifyIconData) == NotifyIconData::RecordSize);

// The caption followed by one NUL, left-aligned in 64 characters and filled with spaces;
// a longer text is cut at 64 characters (and loses its NUL).
std::array<char, NotifyIconData::TipLength> trayTip(const QString& caption);
