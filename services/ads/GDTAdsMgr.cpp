#include "services/ads/GDTAdsMgr.h"
