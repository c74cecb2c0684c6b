#pragma once
// Native-to-Java calls: each looks its Java method up by class path, name and signature and calls
// it. When the class, the method or the Java VM is missing the call is skipped.

// Asks the Java side to show its exit dialog (the answer to the device's back key). Its exit
// button comes back through the exported exit function, which ends the application.
void showBackDialogJNI();
