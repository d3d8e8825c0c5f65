-- The maker's remote catalogue as the tests see it.
create table tDirectory (
  intDirId bigint primary key,
  strArtDir text,
  strDirURL text,
  intGooglePR integer,
  strAlexaRank text,
  dtAddedOn date,
  bitHtml smallint,
  bitLogin smallint,
  bitAutoSubmit smallint,
  bitActivated smallint not null default 1,
  dtModified timestamp
);
create table tbDirCategory (
  intId bigint primary key,
  intDirId bigint,
  strCatName text
);
create table tbBrokenLink (
  intId bigserial primary key,
  strBrokenLink text
);

-- The role the programs use: it reads the catalogue and reports broken links, nothing else.
create role velloric_client login;
grant select on tDirectory, tbDirCategory to velloric_client;
grant insert on tbBrokenLink to velloric_client;
grant usage on sequence tbBrokenLink_intId_seq to velloric_client;

insert into tDirectory values
  (1, 'Example Articles', 'http://articles.example/submit', 4, '123456', '2024-05-01', 1, 0, 1, 1, '2026-12-01 10:00:00'),
  (2, 'O''Brien''s "Hub"', 'http://hub.example/add', 0, null, '2025-01-15', 0, 1, 0, 1, '2026-12-01 10:00:00'),
  (40000, 'Big Id Directory', 'http://big.example/post', 7, '1234567', null, null, null, 1, 1, '2026-12-01 10:00:00'),
  (4, 'Switched Off', 'http://off.example/', 1, '99', '2023-01-01', 0, 0, 0, 0, '2026-12-01 10:00:00');
insert into tbDirCategory values
  (1, 1, 'Health'), (2, 1, 'Home & Garden'), (50000, 40000, 'Business__Finance'), (4, 2, 'Writing');
