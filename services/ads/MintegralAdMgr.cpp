#include "services/ads/MintegralAdMgr.h"
