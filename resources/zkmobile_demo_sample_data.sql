-- Sample data of the demo company, run after the schema when the demo databases are built. Each table
-- added to the schema brings its sample rows here.

INSERT INTO zkmobile_database_properties_table_v3 (qualifiedPropertyName, value) VALUES ('zkp.fts.dataPopulationStatus', 0);
