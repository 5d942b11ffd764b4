/*
 * Limits the value to the range 0 to 1, so 1.2 shows as a full bar.
 */
#include "app/startup/common/loading_progress_bar.h"

namespace Maivor::Common {

void LoadingProgressBar::SetValue(float value) {
    _value = value < 0 ? 0 : value > 1 ? 1 : value;
    _fill->SetFill(Engine::FillMethod::Horizontal);
    _fill->SetFillAmount(_value);
}

}  // namespace Maivor::Common
