target_sources(marrowcleft_core PRIVATE
  region/BlockChain.cpp)
target_sources(marrowcleft_ui PRIVATE
  region/Pickup.cpp)
