#pragma once
// Everything of the ribbon kit in one include.

#include "platform/ribbon/ribbonbar.h"
#include "platform/ribbon/ribboncustomize.h"
#include "platform/ribbon/ribbonmainwindow.h"
#include "platform/ribbon/ribbonquickaccessbar.h"
#include "platform/ribbon/ribbonstyle.h"
#include "platform/ribbon/ribbonsystempopup.h"
