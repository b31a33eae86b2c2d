#include "services/ads/Google_AdmobAdMgr.h"
