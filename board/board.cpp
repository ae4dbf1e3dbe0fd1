#include "board/board.h"

#include "board/console/console_control.h"
#include "board/console/key_code.h"
#include "board/console/pointer_device.h"
#include "board/console/text_font.h"
#include "board/image_resources.h"
#include "board/sensors/sensors.h"
#include "board/setup/factory_variables.h"
#include "board/setup/form_set.h"

namespace board {

Status InstallServices() {
  TRY(CreateFactoryVariables());
  TRY(InstallTextFont());
  TRY(InstallConsoleControl());
  TRY(InstallKeyCodes());
  TRY(InstallPointerDevice());
  TRY(InstallImageResources());
  TRY(InstallFormSet());
  return InstallSensors();
}

}  // namespace board
