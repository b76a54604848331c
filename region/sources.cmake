target_sources(marrowcleft_core PRIVATE
  region/BlockChain.cpp)
