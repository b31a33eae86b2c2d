#pragma once

// Umeng's activity life-cycle hook; Umeng is switched off in this edition.
class UmengAndroidLifeCycleCallBack {};
