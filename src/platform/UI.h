#pragma once
// The UI elements scripts use: layout, images, texts and buttons.
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
