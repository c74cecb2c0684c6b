#include "Platform/JniBridge.h"

#include "engine/Jni.h"

namespace {
constexpr const char* kExitDialogClass = "tavel/qorvin/vanu/ExitDialog";
}  // namespace

void showBackDialogJNI() {
    engine::jni::Method m = engine::jni::staticMethod(kExitDialogClass, "showTipDialog", "()V");
    engine::jni::callVoid(m, nullptr);
}
