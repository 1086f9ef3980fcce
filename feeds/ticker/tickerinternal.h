#pragma once
// Private to feeds/ticker/: what the ticker's source files share.

#include "feeds/ticker/smoothticker.h"

namespace dorava {

// An item's finished rendering, made before it is installed into the item.
struct TTickerItem::Rendering {
    QImage bitmap;
    TLinkRegions links;
};

// Makes assistive technology read every ticker as its text (done once per program).
void installTickerAccessibleFactory();

} // namespace dorava
