# Our stand-ins for host services: the serial Modbus master, message boxes, file dialogs,
# printing, locale facts and the bit and text routines.
add_library(qmx_platform STATIC
  platform/FileSave.cpp
  platform/FileSave.h
  platform/LoclFacts.cpp
  platform/LoclFacts.h
  platform/LumoUtl.cpp
  platform/LumoUtl.h
  platform/MbusCtrl.cpp
  platform/MbusCtrl.h
  platform/MbusFram.cpp
  platform/MbusFram.h
  platform/MsgBox.cpp
  platform/MsgBox.h
  platform/NumText.cpp
  platform/NumText.h
  platform/PortMap.cpp
  platform/PortMap.h
  platform/PrntSink.cpp
  platform/PrntSink.h
)
target_link_libraries(qmx_platform PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets PRIVATE Qt6::PrintSupport Qt6::SerialPort)
