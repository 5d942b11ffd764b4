/*
 * Ties a button's click to a link component that passes its address to the system opener and
 * reports the outcome as a bool.
 */
#include "ui/widgets/open_url.h"

#include "engine/runtime/log.h"
#include "engine/runtime/url_opener.h"
#include "ui/kit/kit.h"

namespace Maivor::UI {

OpenURL& OpenURL::Attach(Engine::Object& button, std::string url) {
    auto& link = button.AddComponent<OpenURL>(std::move(url));
    // The handler keeps a reference, so the link must outlive the registered click.
    OnClick(button, ClickHandler, [&link] { (void)link.Click(); });
    return link;
}

bool OpenURL::Click() {
    if (_url.empty()) return false;
    const Base::Result<void> opened = Engine::UrlOpener::Open(_url);
    if (!opened) Engine::Log::Error("OpenURL: " + opened.Error());
    return opened.Ok();
}

}  // namespace Maivor::UI
