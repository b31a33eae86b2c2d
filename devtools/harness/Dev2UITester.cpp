/*
 * Adds one button with an empty action to the developer panel, under a three-part path.
 */
#include "devtools/harness/Dev2UITester.h"

#include "devtools/panel/DevButtonDelegate.h"
#include "devtools/panel/DevViewMaker.h"

namespace Kestrel::Develope {

void Dev2UITester::StartTest() { DevViewMaker::AddContent("你好/1/1", std::make_shared<DevButtonDelegate>("a", [] {})); }

}  // namespace Kestrel::Develope
