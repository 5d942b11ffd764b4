#pragma once
// ObjectTemplate: how windows and widgets are made from a template. A template is a builder function that
// returns a fresh, dormant object tree each time; instantiating calls it. Components are wired to each
// other inside the builder (plain references into the new tree), so nothing needs to be cloned or
// remapped, and two instances never share state.
//
//   ObjectTemplate popup([&theme] { return BuildYesNoPopup(theme); });
//   Object& window = popup.Instantiate(canvas);   // added last, live when canvas is
#include <cassert>
#include <functional>
#include <memory>
#include <utility>

#include "engine/runtime/object.h"

namespace Engine {

class ObjectTemplate {
  public:
    using Builder = std::function<std::unique_ptr<Object>()>;

    ObjectTemplate() = default;
    explicit ObjectTemplate(Builder build) : _build(std::move(build)) {}
    explicit operator bool() const { return static_cast<bool>(_build); }

    // A new dormant tree.
    std::unique_ptr<Object> Instantiate() const {
        assert(_build && "Instantiate on an empty template: check it with operator bool first");
        return _build();
    }
    // A new tree added as the last child of parent.
    Object& Instantiate(Object& parent) const { return parent.AddChild(Instantiate()); }

  private:
    Builder _build;
};

}  // namespace Engine
