#pragma once
// The client's look: Qt's Fusion style with a palette and style sheet in the blue family of the
// distributor's theme, and font substitutes for the Windows fonts the windows are designed in.

class QApplication;

namespace dorava {

void UygulamaStiliniUygula(QApplication &app);

} // namespace dorava
