/*
 * Passes step texts to the native dialog; showLoading false suppresses showing, while hiding is
 * unconditional.
 */
#include "services/cloud/CosTips.h"

#include "services/sdk/NativeLoadingDialog.h"

void CosTips::ShowLoading(const std::string& step, bool showLoading) {
    if (showLoading) NativeLoadingDialog::ShowLoading(std::string(), step + ".连接服务器");
}

void CosTips::HideLoading() { NativeLoadingDialog::HideLoading(); }
