target_sources(marrowcleft_core PRIVATE
  app/LoadSession.cpp
  app/Stop.cpp
  app/TypedTime.cpp
  app/PointEdit.cpp
  app/TimeEdit.cpp
  app/FilePlay.cpp
  app/EditPlay.cpp
  app/Pickup.cpp
  app/Navigation.cpp
  app/ZoomBox.cpp
  app/PointEdits.cpp
  app/PointNavigation.cpp
  app/PointFiles.cpp
  app/SplitAllPlan.cpp)
# The open flow tells the user of an unsupported format through a message box.
target_sources(marrowcleft_ui PRIVATE
  app/OpenFlow.cpp)
