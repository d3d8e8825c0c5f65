-- The profile is the one row of tAccount; the directory id that comes last changes nothing.
insert into tAccount (intId, strUName, strPwdKey, strFName, strLName, strEmail, strAddress,
  strCity, strState, strZip, bitHasAcc)
values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
on conflict (intId) do update set strUName = excluded.strUName, strPwdKey = excluded.strPwdKey,
  strFName = excluded.strFName, strLName = excluded.strLName, strEmail = excluded.strEmail,
  strAddress = excluded.strAddress, strCity = excluded.strCity, strState = excluded.strState,
  strZip = excluded.strZip, bitHasAcc = excluded.bitHasAcc
where ? is null or 1
