// What a type's header needs to declare how it describes itself to the type registry, without the
// registry or the JSON library: a component type lists its template fields, base type and named
// methods in `static void describe(engine::TypeBuilder<T>& type);`, defined beside its other members,
// and TypeRegistry::add<T> calls it.
#pragma once

namespace engine {

template <typename T> class TypeBuilder;

} // namespace engine
