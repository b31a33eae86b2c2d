#include "services/ads/VIVOAdsMgr.h"
