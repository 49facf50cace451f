// Anchor of the entity library.
namespace vx_engine_anchor {}
