#include "tray/SisTray.h"

#include "window/Form1.h"

namespace SisTray {

void AddTrayIcon(Form1& form) {
    NotifyIconData& data = form.TrayIconData;
    data.cbSize = NotifyIconData::RecordSize;
    data.hWnd = std::uint32_t(form.winId());
    // A nonzero stand-in for the icon's handle, the same value as the identifier.
    data.uId = std::uint32_t(form.windowIcon().cacheKey()) | 1u;
    data.uFlags = NotifyIconData::FlagMessage | NotifyIconData::FlagIcon | NotifyIconData::FlagTip;
    data.uCallbackMessage = NotifyIconData::MouseMoveMessage;
    data.hIcon = data.uId;
    data.szTip = trayTip(form.windowTitle());
    (void)form.services().notificationArea.add(data, &form, form.ppMenu);
}

void RemoveTrayIcon(Form1& form) {
    (void)form.services().notificationArea.remove(form.TrayIconData);
}

} // namespace SisTray
